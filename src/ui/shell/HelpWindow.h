#pragma once
// The program's help: the HTML pages of the help folder (one page per
// topic, "<topic>.html") in a browser with a contents list and a search
// over the text of every page.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace kq::ui {

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);

    // Shows the window at a topic; an unknown topic shows the contents page
    // and says which topic is missing.
    void showTopic(const QString& topic);
    void showContents() { showTopic(QStringLiteral("contents")); }
    // Shows the search with this text (empty: the field waits for one).
    void showSearch(const QString& text);
    // The topics whose page holds every word of text, in contents order.
    QStringList search(const QString& text) const;

    const QString& currentTopic() const { return current_; }
    const QStringList& topics() const { return topics_; }
    QString title(const QString& topic) const;

    QTextBrowser* browser() const { return browser_; }
    QListWidget* contentsList() const { return contents_; }
    QLineEdit* searchEdit() const { return searchEdit_; }
    QListWidget* resultList() const { return results_; }
    QTabWidget* tabs() const { return tabs_; }

  private:
    struct Page {
        QString topic;
        QString title;
        QString text;  // plain text, lower case, for the search
    };
    void loadPages();
    void runSearch();
    void bringUp();

    QString folder_;
    QStringList topics_;
    std::vector<Page> pages_;
    QString current_;
    QTextBrowser* browser_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QListWidget* results_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace kq::ui
