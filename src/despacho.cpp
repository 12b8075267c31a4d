/////////////////////////////////////////////////////////////////////////////
// Name:        despacho.cpp
// Purpose:     The choice of the scan's instruction set: which of Highway's
//              targets the processor and the system run, told without
//              Highway's library
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "despacho.h"

#include <hwy/targets.h>

#include <atomic>

#if HWY_ARCH_X86
#include <cpuid.h>
#elif HWY_ARCH_ARM_A64 && defined(__linux__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#endif

namespace tesvilo::despacho
{

namespace
{

#if HWY_ARCH_X86

// Whether bit n of a register is set.
bool bit(uint32_t registro, int n)
{
    return (registro >> n & 1) != 0;
}

// The registers CPUID gives for a leaf: eax, ebx, ecx, edx.
struct Cpuid
{
    uint32_t a = 0, b = 0, c = 0, d = 0;
};

Cpuid cpuid(uint32_t hoja)
{
    Cpuid r;
    __cpuid_count(hoja, 0, r.a, r.b, r.c, r.d);
    return r;
}

// What each target needs of the processor, as Highway asks it: each group
// the one below it and its own features.
int64_t objetivosX86()
{
    const uint32_t hojas = cpuid(0).a;
    const Cpuid uno = cpuid(1);
    const Cpuid extendida = cpuid(0x80000001U);
    const Cpuid siete = hojas >= 7 ? cpuid(7) : Cpuid();
    const bool ssse3 = bit(uno.d, 25) && bit(uno.d, 26) && bit(uno.c, 0) && bit(uno.c, 9);
    const bool sse4 = ssse3 && bit(uno.c, 19) && bit(uno.c, 20) && bit(uno.c, 1) && bit(uno.c, 25);
    // AVX, AVX2, LZCNT, BMI, BMI2, FMA and F16C
    const bool avx2 = sse4 && bit(uno.c, 28) && bit(siete.b, 5) && bit(extendida.c, 5)
                      && bit(siete.b, 3) && bit(siete.b, 8) && bit(uno.c, 12) && bit(uno.c, 29);
    // AVX-512 F, VL, DQ and BW
    const bool avx3 =
        avx2 && bit(siete.b, 16) && bit(siete.b, 31) && bit(siete.b, 17) && bit(siete.b, 30);
    // VNNI, VPCLMULQDQ, VBMI, VBMI2, VAES, VPOPCNTDQ and BITALG
    const bool avx3dl = avx3 && bit(siete.c, 11) && bit(siete.c, 10) && bit(siete.c, 1)
                        && bit(siete.c, 6) && bit(siete.c, 9) && bit(siete.c, 14)
                        && bit(siete.c, 12);
    int64_t objetivos = (ssse3 ? HWY_SSSE3 : 0) | (sse4 ? HWY_SSE4 : 0) | (avx2 ? HWY_AVX2 : 0)
                        | (avx3 ? HWY_AVX3 : 0) | (avx3dl ? HWY_AVX3_DL : 0);
    // a register the system does not save on a switch of task is no register
    // to use: XMM, YMM, and AVX-512's masks and upper halves
    if ( bit(uno.c, 27) )
    {
        uint32_t xcr0 = 0, alta = 0;
        __asm__ volatile("xgetbv" : "=a"(xcr0), "=d"(alta) : "c"(0));
        if ( !bit(xcr0, 1) )
            objetivos = 0;
        if ( !bit(xcr0, 2) )
            objetivos &= ~(HWY_AVX2 | HWY_AVX3 | HWY_AVX3_DL);
        if ( !bit(xcr0, 5) || !bit(xcr0, 6) || !bit(xcr0, 7) )
            objetivos &= ~(HWY_AVX3 | HWY_AVX3_DL);
    }
    return objetivos;
}

#elif HWY_ARCH_ARM_A64 && defined(__linux__)

// NEON with AES, SVE, SVE2 with its AES; the targets of SVE of one length of
// vector where the processor's vectors are of it.
int64_t objetivosArm()
{
    const unsigned long capacidades = getauxval(AT_HWCAP);
    const unsigned long capacidades2 = getauxval(AT_HWCAP2);
    int64_t objetivos = 0;
    if ( capacidades & HWCAP_AES )
        objetivos |= HWY_NEON;
    if ( capacidades & HWCAP_SVE )
        objetivos |= HWY_SVE;
    if ( (capacidades2 & HWCAP2_SVE2) && (capacidades2 & HWCAP2_SVEAES) )
        objetivos |= HWY_SVE2;
    if ( objetivos & HWY_SVE )
    {
        // the bytes of an SVE vector; the call fails where there is no SVE
        const int largo = prctl(PR_SVE_GET_VL);
        const int bytes = largo < 0 ? 0 : largo & PR_SVE_VL_LEN_MASK;
        if ( bytes == 32 )
            objetivos |= HWY_SVE_256;
        else if ( bytes == 16 && (objetivos & HWY_SVE2) )
            objetivos |= HWY_SVE2_128;
    }
    return objetivos;
}

#endif

// The targets the tests ask for instead of the processor's; 0: none asked.
std::atomic<int64_t> pedidos{ 0 };

} // anonymous namespace

int64_t objetivosDelProcesador()
{
    // the portable targets run anywhere
    int64_t objetivos = HWY_SCALAR | HWY_EMU128;
#if HWY_ARCH_X86
    objetivos |= objetivosX86();
#elif HWY_ARCH_ARM_A64 && defined(__linux__)
    objetivos |= objetivosArm();
#else
    // elsewhere, as Highway's library does, what the compiler was told of
    objetivos |= HWY_ENABLED_BASELINE;
#endif
    return objetivos;
}

} // namespace tesvilo::despacho

namespace hwy
{

int64_t SupportedTargets()
{
    const int64_t pedidos = tesvilo::despacho::pedidos.load();
    return pedidos ? pedidos : tesvilo::despacho::objetivosDelProcesador();
}

void SetSupportedTargetsForTest(int64_t targets)
{
    tesvilo::despacho::pedidos.store(targets);
    // the next dispatch chooses again
    GetChosenTarget().DeInit();
}

ChosenTarget& GetChosenTarget()
{
    static ChosenTarget elegido;
    return elegido;
}

} // namespace hwy
