#pragma once
// After a log is made or opened: the bands and modes it uses that the band
// and mode lists (BandComboBox2, ModeComboBox) do not show are offered once.
// Yes switches them on. Whatever the answer, kq7.ini [PickListOffer]
// remembers what was offered, so that a band or mode the user declined, or
// switched off again later in the configuration, is never offered again.

#include <set>
#include <string>
#include <vector>

namespace kq::core {

class IniFile;
class Settings;
class UserInterface;

class PickListOffer {
  public:
    static constexpr const char* kSection = "PickListOffer";

    struct Missing {
        std::vector<int> bands;  // band table indexes, in table order
        std::vector<int> modes;  // mode table indexes, in table order
        bool empty() const { return bands.empty() && modes.empty(); }
    };

    PickListOffer(IniFile& ini, Settings& settings) : ini_(ini), settings_(settings) {}

    // What of the used bands and modes the lists do not show and that was
    // never offered before.
    Missing missing(const std::set<int>& bands, const std::set<int>& modes) const;
    // The question; severalLogs when more than one log brought them.
    static std::string question(const Missing& missing, bool severalLogs);

    // Asks when something is missing; true when the lists were switched on
    // (the caller shows them again).
    bool offer(UserInterface& ui, const Missing& missing, bool severalLogs);
    void switchOn(const Missing& missing);
    void rememberOffered(const Missing& missing);

  private:
    std::set<std::string> offered(const char* key) const;

    IniFile& ini_;
    Settings& settings_;
};

}  // namespace kq::core
