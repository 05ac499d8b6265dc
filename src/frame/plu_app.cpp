#include "frame/plu_app.h"

namespace pluconv {

// Constant-initialised: it exists before any call can arrive and needs no
// start-up or shut-down work of its own.
constinit const CPluApp theApp;

}  // namespace pluconv
