#include "frame/plu_app.h"
#include "frame/plu_converter.h"
#include "frame/result_code.h"
#include "pluconv.h"

extern "C" PLUCONV_API int PLUCONV_CALL ZARQ_Txt2PLU(const char* sourcePath,
                                                     const char* binaryPath) {
    using namespace pluconv;
    const ModuleStateGuard state(theApp.GetModuleState());
    try {
        CPluConverter converter;
        converter.SetOutputPath(binaryPath);
        converter.SetInputPath(sourcePath);
        return converter.ConvertToBinary(0);
    } catch (...) {
        // Only running out of memory can get here; the host sees a failed file.
        return kFileFailed;
    }
}
