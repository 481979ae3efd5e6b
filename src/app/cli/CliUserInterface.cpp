/*
 * Carries the engines' messages and progress to standard error. Errors and warnings are printed
 * with a prefix, and only errors mark a failure. Confirmations are answered without any output.
 * Progress is redrawn in place with a carriage return only on a terminal: ticker lines from
 * processEvents and percent lines from progressStep share one line, and progressEnd closes it with
 * a single newline.
 */
#include "app/cli/CliUserInterface.h"

#include <unistd.h>

#include <cstdio>

namespace kq::app {

// Whether standard error is a terminal is fixed once here. Output piped to a file never gets
// progress lines.
CliUserInterface::CliUserInterface() : terminal_(isatty(STDERR_FILENO) == 1) {}

core::Answer CliUserInterface::message(core::MessageKind kind, const std::string& text,
                                       std::uint32_t buttons) {
    const char* prefix = "";
    switch (kind) {
        case core::MessageKind::Error:
            prefix = "error: ";
            // Only an error sets failed_. A warning is printed but leaves it unchanged.
            failed_ = true;
            break;
        case core::MessageKind::Warning:
            prefix = "warning: ";
            break;
        case core::MessageKind::Information:
            break;
        case core::MessageKind::Confirmation:
            // Nobody is there to answer: the command line already said yes.
            return (buttons & core::ButtonYes) ? core::Answer::Yes : core::Answer::Ok;
    }
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    // A plain message that offers a Yes button is still answered Yes.
    if (buttons & core::ButtonYes) return core::Answer::Yes;
    return core::Answer::Ok;
}

void CliUserInterface::processEvents() {
    if (!terminal_ || !ticker_) return;
    const std::string tick = ticker_();
    // An unchanged ticker text is not drawn again, so frequent calls write nothing.
    if (tick == lastTick_) return;
    // Blanks wipe what a longer line before left behind.
    const int pad = lastTick_.size() > tick.size() ? int(lastTick_.size() - tick.size()) : 0;
    lastTick_ = tick;
    std::fprintf(stderr, "\r%s%*s", tick.c_str(), pad, "");
    std::fflush(stderr);
}

void CliUserInterface::progressBegin(const std::string& caption, std::int64_t maximum) {
    caption_ = caption;
    maximum_ = maximum;
    lastPercent_ = -1;
}

void CliUserInterface::progressStep(std::int64_t position) {
    if (!terminal_ || maximum_ <= 0) return;
    // For example, position 50 of maximum 200 gives 25. The line is redrawn only when the whole
    // percent changes.
    const int percent = static_cast<int>(position * 100 / maximum_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    std::fprintf(stderr, "\r%s %3d%%", caption_.c_str(), percent);
    std::fflush(stderr);
}

void CliUserInterface::progressEnd() {
    // A newline is written only when a percent or ticker line was drawn, and both are cleared for
    // the next run.
    if (terminal_ && (lastPercent_ >= 0 || !lastTick_.empty())) std::fprintf(stderr, "\n");
    lastPercent_ = -1;
    lastTick_.clear();
}

}  // namespace kq::app
