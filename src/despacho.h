/////////////////////////////////////////////////////////////////////////////
// Name:        despacho.h
// Purpose:     The choice of the scan's instruction set: which of Highway's
//              targets the processor and the system run, told without
//              Highway's library
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_DESPACHO_H
#define TESVILO_DESPACHO_H

#include <cstdint>

// Highway's dispatch asks its library for two things alone: the targets the
// processor runs (hwy::SupportedTargets) and the record of the one chosen
// (hwy::GetChosenTarget). Linking that library for them would cost every
// start the measure of its timer, which its initialiser takes; they are
// defined here instead, with hwy::SetSupportedTargetsForTest, by which the
// tests and the benchmark run one target at a time, as Highway's library
// defines them.
namespace tesvilo::despacho
{

// Highway's bits of the targets that this processor and the system run, as
// Highway's library detects them: the portable ones always; on x86-64 by
// CPUID and the registers the system saves; on arm64 by the system's
// hardware capabilities and the length of SVE's vectors.
int64_t objetivosDelProcesador();

} // namespace tesvilo::despacho

#endif // TESVILO_DESPACHO_H
