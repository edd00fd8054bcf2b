#include "cli/output_capture.h"

namespace {
OutputCapture* innermost = nullptr;
} // namespace

OutputCapture::OutputCapture() : outer_(innermost) {
    innermost = this;
}

OutputCapture::~OutputCapture() {
    innermost = outer_;
}

OutputCapture* OutputCapture::current() {
    return innermost;
}
