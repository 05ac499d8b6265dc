#include "convert/plu_app.h"

namespace pluconv {

// No window system here: the message goes to standard error, readable.
void ShowPlatformMessage(void* context, std::string_view text) {
    WriteMessageToStandardError(context, text);
}

}  // namespace pluconv
