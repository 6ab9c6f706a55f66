// The floating-point settings that the core's arithmetic depends on: on the x87
// unit a 64-bit significand and rounding to nearest, halves to even; on both the
// x87 and the SSE unit every exception masked. A process may set others (a DLL, a
// password module, a call to _controlfp); the core sets its own around its work
// and gives the caller's environment back whole after. Also the one conversion of
// an extended value to a whole pixel coordinate. No state; any thread.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "extended/extended.h"

#if defined(__i386__) || defined(__x86_64__)
#define ZX_X87 1
#endif

// The control word's fields: precision (bits 8 and 9; both set: 64 bits), rounding
// (bits 10 and 11; both clear: to nearest) and the masks of the six exceptions
// (bits 0 to 5). Inside the core all six are masked: an inexact result, a tiny
// one, a coordinate beyond 32 bits (invalid when it is stored) go on quietly,
// whatever the caller traps.
constexpr uint16_t X87Precision64 = 0x0300;
constexpr uint16_t X87RoundingField = 0x0C00, X87RoundNearest = 0x0000;
constexpr uint16_t X87ExceptionMasks = 0x003F;
// Bit 6 is reserved and reads as set; the word the unit starts with (FNINIT).
constexpr uint16_t CoreX87Control = 0x0040 | X87Precision64 | X87RoundNearest | X87ExceptionMasks;
static_assert(CoreX87Control == 0x037F, "the x87 unit's own start value");

// The SSE unit's control and status register (MXCSR): singles and doubles live in
// it on the Windows build (-mfpmath=sse) and on x86-64. Inside the core: every
// exception masked (bits 7 to 12), rounding to nearest (bits 13 and 14 clear),
// denormals kept (bits 6 and 15, DAZ and FTZ, clear); the register's start value.
constexpr uint32_t SseExceptionMasks = 0x1F80;
constexpr uint32_t SseRoundingField = 0x6000;
constexpr uint32_t CoreSseControl = SseExceptionMasks;

#if defined(ZX_X87) && defined(__SSE__)
#define ZX_SSE 1
#endif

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

inline uint32_t ReadSseControl()
{
    uint32_t word = 0;
#ifdef ZX_SSE
    __asm__ volatile("stmxcsr %0" : "=m"(word) : : "memory");
#endif
    return word;
}

inline void WriteSseControl(uint32_t word)
{
#ifdef ZX_SSE
    __asm__ volatile("ldmxcsr %0" : : "m"(word) : "memory");
#else
    (void)word;
#endif
}

// Everything of the floating-point units that code may leave behind: the x87
// unit's environment as it stores it (control, status and tag words, the last
// instruction's pointers; 28 bytes in 32-bit and in 64-bit mode) and MXCSR.
// Empty where there is no such unit (the web build).
struct FloatEnvironment {
    uint32_t x87[7];
    uint32_t sse;
};

// Stores the environment and leaves it as it was (the store itself masks the x87
// unit's exceptions, which the control word's reload takes back).
inline FloatEnvironment SaveFloatEnvironment()
{
    FloatEnvironment saved = {};
#ifdef ZX_X87
    __asm__ volatile("fnstenv %0\n\tfldcw %0" : "+m"(saved.x87) : : "memory");
#endif
    saved.sse = ReadSseControl();
    return saved;
}

// Puts back a stored environment whole: its control words and its flags, so that
// whatever was raised since is forgotten. The flags go first: an exception that
// the code in between raised and unmasked would otherwise trap at the load. The
// x87 registers must be as empty as they were at the store (a call boundary
// between the two).
inline void RestoreFloatEnvironment(const FloatEnvironment& saved)
{
#ifdef ZX_X87
    __asm__ volatile("fnclex\n\tfldenv %0" : : "m"(saved.x87) : "memory");
#endif
    WriteSseControl(saved.sse);
}

// Sets the core's settings on both units (the caller's flags cleared, so that none
// of them can trap inside) and returns the caller's environment for
// LeaveCoreArithmetic. The work between the two must be a call that is not inlined,
// so that none of its arithmetic can move across the switch.
inline FloatEnvironment EnterCoreArithmetic()
{
    const FloatEnvironment caller = SaveFloatEnvironment();
#ifdef ZX_X87
    __asm__ volatile("fnclex" : : : "memory");
#endif
    WriteX87Control(CoreX87Control);
    WriteSseControl(CoreSseControl);
    return caller;
}

// The caller's environment back, its flags included: a flag that the core raised
// (an inexact result, the invalid operation of a point left out) would trap at the
// caller's next instruction where the caller unmasks it.
inline void LeaveCoreArithmetic(const FloatEnvironment& caller)
{
    RestoreFloatEnvironment(caller);
}

// Screen coordinates are kept below this distance from the centre, so that the
// centre and a square's side can be added in 32 bits for any view narrower than
// 2^30 pixels. A point farther out (a depth divisor tiny but not 0) is left out.
constexpr int32_t CoordinateLimit = 1 << 30;

// v rounded to the nearest whole number, halves to even, where that lies less than
// CoordinateLimit from 0; otherwise (NaN included) a number that IsNearCentre
// turns away. One store of the integer by the unit itself, which rounds in its
// rounding mode whatever the precision; a value beyond 32 bits stores the integer
// indefinite (-2^31), turned away like any other far value. Needs the core's
// control word (the invalid operation masked). Stored where pixel lies, by the
// unit's own store where there is one.
inline void RoundToPixelStore(Extended v, int32_t& pixel)
{
#if defined(ZX_X87) && LDBL_MANT_DIG == 64 && !ZX_SOFT_EXTENDED
    __asm__("fistpl %0" : "=m"(pixel) : "t"(v) : "st");
#else
    // Without the unit (the software extended type, a wider long double): the
    // nearest whole number, halves to even, and the unit's answer beyond.
    const Extended whole = ExtRint(v);
    pixel = ExtFabs(whole) < Extended(CoordinateLimit) ? static_cast<int32_t>(whole) : INT32_MIN;
#endif
}

// Whether a rounded pixel (RoundToPixelStore) lies less than CoordinateLimit from 0.
inline bool IsNearCentre(int32_t pixel)
{
    return static_cast<uint32_t>(pixel) + uint32_t(CoordinateLimit - 1) <= 2u * uint32_t(CoordinateLimit - 1);
}

// RoundToPixelStore; returns IsNearCentre of the pixel.
inline bool RoundToPixel(Extended v, int32_t& pixel)
{
    RoundToPixelStore(v, pixel);
    return IsNearCentre(pixel);
}
