/*
 * A new capture becomes its thread's innermost, remembering the previous one, which its
 * destruction restores.
 */
#include "cli/output_capture.h"

namespace {
thread_local OutputCapture* innermost = nullptr; // each thread its own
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
