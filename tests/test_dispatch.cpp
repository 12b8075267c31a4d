// The program's own answer to Highway's dispatch: the targets it finds are
// those Highway's library finds on this processor, and a target asked for by
// a test is the one the scan then runs.
#include "despacho.h"
#include "vectores.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <dlfcn.h>
#include <set>
#include <vector>

namespace
{

TEST(Dispatch, FindsTheTargetsHighwaysLibraryFinds)
{
    void* library = dlopen("libhwy.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // hwy::SupportedTargets(), by its mangled name
    auto* theirs = reinterpret_cast<int64_t (*)()>(dlsym(library, "_ZN3hwy16SupportedTargetsEv"));
    ASSERT_NE(theirs, nullptr) << dlerror();
    EXPECT_EQ(tesvilo::despacho::objetivosDelProcesador(), theirs());
    dlclose(library);
}

TEST(Dispatch, RunsEachTargetAskedFor)
{
    hwy::SetSupportedTargetsForTest(0);
    const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_GT(targets.size(), 1U) << "a processor with no vector target here";
    std::set<size_t> chosen;
    for ( const int64_t target : targets )
    {
        hwy::SetSupportedTargetsForTest(target);
        EXPECT_EQ(hwy::SupportedTargets(), target);
        EXPECT_FALSE(hwy::GetChosenTarget().IsInitialized()) << "not chosen again";
        EXPECT_EQ(tesvilo::vectores::buscar("ab:cd", 5, "cd"), 3U) << hwy::TargetName(target);
        chosen.insert(hwy::GetChosenTarget().GetIndex());
    }
    hwy::SetSupportedTargetsForTest(0);
    EXPECT_EQ(chosen.size(), targets.size()) << "two targets ran the same code";
}

} // anonymous namespace
