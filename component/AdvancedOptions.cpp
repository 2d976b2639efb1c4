#include <component/AccessDSNCreateUnit.h>

#include <framework/vcl/SysUtils.h>

namespace AccessDSNCreateUnit {

namespace {

// key (with its "="), value, then the pair's closing NUL.
void AppendPair(std::string& fragment, const char* key, const std::string& value) {
    fragment += key;
    fragment += value;
    // Appended as a single char: a "\0" string literal would count as empty and add nothing,
    // letting this pair run into the next key.
    fragment += '\0';
}

}  // namespace

std::string TAccessDSNCreator::CreateAdvancedOptions() const {
    using platform::vcl::IntToStr;
    std::string fragment;
    AppendPair(fragment, "ExtendedAnsiSQL=", IntToStr(optExtendedAnsiSQL));
    AppendPair(fragment, "ImplicitCommitSync=", optImplitCommitSync);
    // With the constructor's 2048 this gives "MaxBufferSize=2048" and a NUL.
    AppendPair(fragment, "MaxBufferSize=", IntToStr(maxBufferSize_));
    AppendPair(fragment, "MaxScanRows=", IntToStr(optMaxScanRows));
    AppendPair(fragment, "PageTimeout=", IntToStr(optPageTimeout));
    AppendPair(fragment, "ReadOnly=", IntToStr(GetIntegerFromBoolean(optDSNReadOnly)));
    AppendPair(fragment, "Exclusive=", IntToStr(GetIntegerFromBoolean(optExclusive)));
    AppendPair(fragment, "SafeTransactions=", IntToStr(optSafeTransactions));
    AppendPair(fragment, "Threads=", IntToStr(optThreads));
    AppendPair(fragment, "UserCommitSync=", GetYNStringFromBoolean(optUserCommitSync));
    return fragment;
}

}  // namespace AccessDSNCreateUnit
