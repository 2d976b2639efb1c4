// The ConfigDSN entry point of the Access driver's setup library for unixODBC.

#include "DsnRequest.h"
#include "DsnStore.h"

#include <odbcinst.h>

#include <exception>
#include <new>

namespace {

BOOL Refuse(const drivers::access::RequestError& error) {
    SQLPostInstallerError(error.code, ("Access driver setup: " + error.message).c_str());
    return 0;  // FALSE
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL INSTAPI
ConfigDSN(HWND /*hwndParent: no dialogs here*/, WORD fRequest, LPCSTR lpszDriver,
          LPCSTR lpszAttributes) {
    using namespace drivers::access;
    // No exception may cross into the C caller.
    try {
        DsnRequest request;
        RequestError error;
        if (!ReadDsnRequest(fRequest, lpszDriver, lpszAttributes, request, error) ||
            !CarryOut(request, error))
            return Refuse(error);
        return 1;  // TRUE
    } catch (const std::bad_alloc&) {
        return Refuse({ODBC_ERROR_OUT_OF_MEM, "out of memory"});
    } catch (const std::exception& e) {
        return Refuse({ODBC_ERROR_GENERAL_ERR, e.what()});
    } catch (...) {
        return Refuse({ODBC_ERROR_GENERAL_ERR, "unexpected failure"});
    }
}
