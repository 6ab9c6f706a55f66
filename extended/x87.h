// The x87 unit's settings that the core's extended arithmetic depends on: a
// 64-bit significand and rounding to nearest, halves to even. A process may set
// others (a DLL, a hook, a call to _controlfp); the core sets its own around a
// frame's work and gives the caller's back after. Also the one conversion of an
// extended value to a whole pixel coordinate. No state; any thread.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "extended/extended.h"

#if defined(__i386__) || defined(__x86_64__)
#define ZX_X87 1
#endif

// The control word's precision field (bits 8 and 9; both set: 64 bits), rounding
// field (bits 10 and 11; both clear: to nearest) and the mask of the invalid
// operation (bit 0), which a coordinate beyond 32 bits raises when it is stored.
// The other masks stay the caller's.
constexpr uint16_t X87PrecisionField = 0x0300, X87Precision64 = 0x0300;
constexpr uint16_t X87RoundingField = 0x0C00, X87RoundNearest = 0x0000;
constexpr uint16_t X87InvalidMask = 0x0001;

inline uint16_t ReadX87Control()
{
    uint16_t word = 0;
#ifdef ZX_X87
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
#endif
    return word;
}

inline void WriteX87Control(uint16_t word)
{
#ifdef ZX_X87
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
#else
    (void)word;
#endif
}

inline uint16_t CoreX87Control(uint16_t caller)
{
    return static_cast<uint16_t>((caller & ~(X87PrecisionField | X87RoundingField)) |
                                 X87Precision64 | X87RoundNearest | X87InvalidMask);
}

// Sets the core's precision and rounding and returns the caller's control word for
// LeaveCoreArithmetic. The work between the two must be a call that is not inlined,
// so that none of its arithmetic can move across the switch. A control word that
// is already right is not loaded again (a load stalls the unit).
inline uint16_t EnterCoreArithmetic()
{
    const uint16_t caller = ReadX87Control();
    const uint16_t core = CoreX87Control(caller);
    if (core != caller)
        WriteX87Control(core);
    return caller;
}

inline void LeaveCoreArithmetic(uint16_t caller)
{
    if (CoreX87Control(caller) == caller)
        return;
#ifdef ZX_X87
    // A caller that traps invalid operations must not inherit the flag of a point
    // that the core left out: it would trap at the caller's next x87 instruction.
    if ((caller & X87InvalidMask) == 0)
        __asm__ volatile("fnclex" : : : "memory");
#endif
    WriteX87Control(caller);
}

// Screen coordinates are kept below this distance from the centre, so that the
// centre and a square's side can be added in 32 bits for any view narrower than
// 2^30 pixels. A point farther out (a depth divisor tiny but not 0) is left out.
constexpr int32_t CoordinateLimit = 1 << 30;

// v rounded to the nearest whole number, halves to even, when that lies less than
// CoordinateLimit from 0; otherwise (NaN included) false. One store of the integer
// by the unit itself, which rounds in its rounding mode whatever the precision; a
// value beyond 32 bits stores the integer indefinite (-2^31), which the range
// check turns away like any other far value. Needs the core's control word (the
// invalid operation masked).
inline bool RoundToPixel(Extended v, int32_t& pixel)
{
#if defined(ZX_X87) && LDBL_MANT_DIG == 64 && !ZX_SOFT_EXTENDED
    __asm__("fistpl %0" : "=m"(pixel) : "t"(v) : "st");
#else
    // Without the unit (the software extended type, a wider long double): the
    // nearest whole number, halves to even, and the same range.
    const Extended whole = ExtRint(v);
    if (!(ExtFabs(whole) < Extended(CoordinateLimit)))
        return false;
    pixel = static_cast<int32_t>(whole);
#endif
    return static_cast<uint32_t>(pixel) + uint32_t(CoordinateLimit - 1) <=
           2u * uint32_t(CoordinateLimit - 1);
}
