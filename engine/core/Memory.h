#pragma once

namespace engine {

// Hands the memory the allocator holds free back to the system. The C library keeps what a
// finished thread or a freed picture leaves for reuse, resident long after anything needs it:
// whoever has just freed megabytes (a cache sweep, a scene change) calls this, so that a game at
// rest holds no more than it uses. A few hundred microseconds; not for every frame.
void ReturnFreeMemory();

}  // namespace engine
