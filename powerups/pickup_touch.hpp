#pragma once
// What every pickup does when something walks into it: only the trooper
// counts; it hears the pickup's sound, gets the effect, and the pickup is
// used up. Shared by the pickup behaviours, which differ only in the effect.

#include <string>

#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class Collider;
class Object;

// Whether `pickup` is taken by what entered it: only the trooper (tag
// "Player") takes it. Plays `sound` on the scene object "SoundEffects" when
// it does. (A pickup used up in this frame gets no further contacts.)
bool pickup_taken(Object& pickup, const Collider& entering, const std::string& sound);

// Raises `charges` by `amount`, to kMaxCount at most, and shows the new value in the text of the
// scene object `counter`, kept in `text`.
void raise_charges(Object& pickup, int& charges, int amount, const char* counter, Ref<Text>& text);

// Destroys the pickup at the end of the frame.
void use_up(Object& pickup);

}  // namespace vx
