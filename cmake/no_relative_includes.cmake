# The include roots keep each layer to the folders below it, but a path that
# climbs out of its own folder ("../battle/...") is found beside the file and
# never reaches them: such includes stop the build here instead.
# Usage: cmake -DSOURCES=<list file> -DSTAMP=<file> -P no_relative_includes.cmake
file(STRINGS ${SOURCES} files)
set(found "")
foreach(path IN LISTS files)
  file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${path}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Include by the folder's path from the tree's root, not by a path that climbs "
                      "out of the file's own folder:${found}")
endif()
file(TOUCH ${STAMP})
