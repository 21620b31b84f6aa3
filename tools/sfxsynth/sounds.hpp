#pragma once
// Every sound the game loads, as a function of a seeded random source.
#include "dsp.hpp"

namespace sfx {

Buffer button(Random&);
Buffer itempick(Random&);
Buffer itemdrop(Random&);
Buffer bounce(Random&);
Buffer blink(Random&);
Buffer camera(Random&);
Buffer applause(Random&);
Buffer pour(Random&);
Buffer flour(Random&);
Buffer sugar(Random&);
Buffer salt(Random&);
Buffer milk(Random&);
Buffer egg(Random&);
Buffer butter(Random&);
Buffer chips(Random&);
Buffer mixing(Random&);   // seamless loop
Buffer rolling(Random&);  // seamless loop
Buffer cutter(Random&);
Buffer itemin(Random&);
Buffer itemout(Random&);
Buffer whoosh(Random&);
Buffer ding(Random&);
Buffer chime(Random&);
Buffer oven(Random&);
Buffer bite(Random&);
Buffer undo(Random&);
Buffer pop(Random&);
Buffer knob(Random&);
Buffer lidopen(Random&);
Buffer lidclose(Random&);
Buffer music(Random&);    // seamless loop: "Jingle Bells" (J. Pierpont, 1857)

}  // namespace sfx
