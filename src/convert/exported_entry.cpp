/*
 * Runs the source-to-binary conversion for a C caller, with the library's own module state current
 * until the call returns its result code.
 */
#include "convert/plu_app.h"
#include "convert/plu_converter.h"
#include "pluconv.h"

extern "C" PLUCONV_API int PLUCONV_CALL ZARQ_Txt2PLU(const char* sourcePath,
                                                     const char* binaryPath) {
    using namespace pluconv;
    const ModuleStateGuard state(theApp.GetModuleState());
    CPluConverter converter;
    converter.SetOutputPath(binaryPath);
    converter.SetInputPath(sourcePath);
    return converter.ConvertToBinary(0);
}
