#pragma once
// A page that chooses the entries of a pick list of the log windows: a
// list of every entry with a coloured square and a check, "&Default" for
// the entries offered at start-up, and a legend of the colours. The checks
// are kept in kq7.ini, one key per entry number; Apply rebuilds the pick
// list of the working settings from them.

#include <QColor>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/config/ConfigurationPage.h"

class QListWidget;
class QPushButton;

namespace kq::core {
class IniFile;
}

namespace kq::ui {

class ChangedKeyWriter;

class PickListPage : public ConfigurationPage {
    Q_OBJECT
  public:
    // Reads the checks from kq7.ini; a missing key reads as at start-up, so
    // that the list shows what the pick list offers.
    void load(const core::Settings& settings) override;
    // The pick list: an empty entry, then the checked entries in order.
    void apply(core::Settings& settings) const override;
    // The checks, where they differ from the file.
    void writeChanged(ChangedKeyWriter& writer) const;
    // "&Default": the entries offered at start-up.
    void checkDefaults();

    QListWidget* List = nullptr;
    QPushButton* DefaultButton = nullptr;

    // What a pick list page shows and where it keeps it. Entries are
    // numbered from 1, as their kq7.ini keys.
    struct Kind {
        const char* title;
        const char* helpTopic;
        const char* listCaption;
        const char* listName;
        const char* section;
        int count;
        const char* const* texts;
        QColor (*color)(int n);
        std::string_view (*name)(int n);
        bool (*offeredByDefault)(int n);
        std::vector<std::string> core::Settings::*pickList;
        std::vector<std::pair<QColor, const char*>> legend;
    };

  protected:
    PickListPage(const Kind& kind, const core::IniFile& ini, QWidget* parent);

  private:
    bool checked(int n) const;

    const Kind& kind_;
    const core::IniFile& ini_;
};

}  // namespace kq::ui
