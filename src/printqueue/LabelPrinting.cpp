/*
 * Shows the not-yet-available notice; the queue stays untouched.
 */
#include "printqueue/LabelPrinting.h"

#include "core/UserInterface.h"

namespace kq::printqueue {

void LabelPrinting::PrintLabels(core::UserInterface& ui) { ui.information(kNotYetText); }

}  // namespace kq::printqueue
