#pragma once
// The extra registration unit of the version-4 package: a second Register that makes the same
// calls as AccessDSNCreateUnit's, so that package registers everything twice.

namespace dsncompreg {

void Register();

}  // namespace dsncompreg
