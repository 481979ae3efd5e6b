#pragma once
// One page of the configuration dialog: a bold title over the page's
// controls. A page shows the working settings, puts what it shows back
// into them on Apply and says when the user changed something. Its help
// topic is the one "&Help" opens while it is shown.

#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QVBoxLayout;

namespace kq::core {
class Settings;
}

namespace kq::ui {

class ConfigurationPage : public QWidget {
    Q_OBJECT
  public:
    QString helpTopic() const { return helpTopic_; }

    // Shows the working settings; pages that show kq7.ini itself read it.
    virtual void load(const core::Settings& settings);
    // Puts what the page shows into the working settings.
    virtual void apply(core::Settings& settings) const;

  signals:
    void changed();

  protected:
    ConfigurationPage(const QString& title, const char* helpTopic, QWidget* parent = nullptr);

    // The layout under the title.
    QVBoxLayout* body() const { return body_; }
    // A check box under the ones before it; it reports changes.
    QCheckBox* addCheck(const char* caption, const char* name);
    // A group box of radio buttons whose ids are the choice indexes; it
    // reports changes.
    QButtonGroup* addChoices(const QString& title, const QStringList& captions);
    static void checkChoice(QButtonGroup* group, int id);

  private:
    QString helpTopic_;
    QVBoxLayout* body_ = nullptr;
};

}  // namespace kq::ui
