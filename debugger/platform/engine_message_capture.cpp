#include "platform/engine_message_capture.h"

#include "platform/engine_message_box.h"
#include "velora.h"

namespace {

// The capture that takes the engine's boxes now. Everything runs on the
// user-interface thread, and the engine's hook carries no data word.
EngineMessageCapture *activeCapture = nullptr;

} // namespace

EngineMessageCapture::EngineMessageCapture()
    : previousPort_(engineMessagePort()), outerCapture_(activeCapture) {
  activeCapture = this;
  VelSetMessageBoxHandler(&EngineMessageCapture::keep);
}

EngineMessageCapture::~EngineMessageCapture() {
  activeCapture = outerCapture_;
  if (outerCapture_ == nullptr) {
    routeEngineMessageBoxes(previousPort_);
  }
}

int32_t EngineMessageCapture::keep(const char *text, const char *, int32_t style) {
  if (activeCapture != nullptr) {
    activeCapture->messages_.push_back(
        {QString::fromUtf8(text ? text : ""), (style & VEL_MB_ICONINFORMATION) != 0});
  }
  return VEL_IDOK;
}
