#pragma once

#include <QString>

// While one lives, printOut and printErr add their lines here instead of writing them: a
// command run many times in one process (compile --stdin, a series) keeps each run's words
// apart. One per thread: captures on other threads are their own.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // The innermost one alive, or nullptr.
    static OutputCapture* current();

    QString out;
    QString err;

private:
    OutputCapture* outer_;
};
