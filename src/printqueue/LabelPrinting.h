#pragma once
// "&Print Labels": hands the queue to the report engine. Printing comes
// with a later version; until then the command only says so, and the
// commands that end with a print (Shift+F2, Shift+F3, the continue
// dialog's "&Print Labels") call it all the same.

namespace kq::core {
class UserInterface;
}

namespace kq::printqueue {

class LabelPrinting {
  public:
    static constexpr const char* kNotYetText =
        "Printing labels is not available in this version yet.\r\n"
        "The labels stay in the print queue.";

    // Shows kNotYetText (information); the queue is left as it is.
    static void PrintLabels(core::UserInterface& ui);
};

}  // namespace kq::printqueue
