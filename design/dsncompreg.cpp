/*
 * Forwards package registration to AccessDSNCreateUnit's Register and adds nothing itself.
 */
#include <design/dsncompreg.h>

#include <design/AccessDSNCreateDesign.h>

namespace dsncompreg {

void Register() { AccessDSNCreateUnit::Register(); }

}  // namespace dsncompreg
