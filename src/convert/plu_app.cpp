#include "convert/plu_app.h"

namespace pluconv {

// Constant-initialised: it exists before any call can arrive and needs no
// start-up or shut-down work of its own. In the Windows DLL it is part of
// the image, there from attach to detach, so the DLL needs no DllMain: the
// runtime's entry point does all that attach and detach call for.
constinit const CPluApp theApp;

}  // namespace pluconv
