/*
 * Builds a non-modal help dialog from the HTML pages of one folder, shown in a QTextBrowser beside
 * a tabbed Contents list and Search page. loadPages runs once in the constructor and reads every
 * page into pages_, with its title and its lower-cased plain text; topics_ keeps the same order,
 * so the contents row, the pages_ entry and the topics_ index of a topic all match. Items in both
 * lists carry their topic in Qt::UserRole, and clicking or activating one goes to showTopic.
 * showTopic and showSearch finish through bringUp, which picks the window's modality from whatever
 * modal dialog is open. current_ follows the browser's source, so links followed inside a page
 * also update it.
 */
#include "ui/shell/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace kq::ui {

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file; loadPages skips
// both.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent)
    : QDialog(parent), folder_(helpFolder) {
    setObjectName("HelpWindow");
    setWindowTitle(QStringLiteral("KQ Help"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    resize(900, 620);

    tabs_ = new QTabWidget(this);
    contents_ = new QListWidget(tabs_);
    contents_->setObjectName("HelpContents");
    tabs_->addTab(contents_, QStringLiteral("&Contents"));

    auto* searchPage = new QWidget(tabs_);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchEdit_ = new QLineEdit(searchPage);
    searchEdit_->setObjectName("HelpSearchEdit");
    searchEdit_->setPlaceholderText(QStringLiteral("Words to find"));
    searchEdit_->setClearButtonEnabled(true);
    auto* find = new QPushButton(QStringLiteral("&Find"), searchPage);
    auto* row = new QHBoxLayout;
    row->addWidget(searchEdit_);
    row->addWidget(find);
    searchLayout->addLayout(row);
    results_ = new QListWidget(searchPage);
    results_->setObjectName("HelpResults");
    searchLayout->addWidget(results_);
    tabs_->addTab(searchPage, QStringLiteral("&Search"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(true);
    // Relative links and images in a page are looked up in the help folder.
    browser_->setSearchPaths({folder_});

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // Only the browser grows when the dialog is resized; the tab side keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 620});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    // The pages must be loaded before the list is filled: row i of the contents list is pages_[i],
    // which showTopic relies on when it selects a row.
    loadPages();
    for (const Page& p : pages_) {
        auto* item = new QListWidgetItem(p.title, contents_);
        item->setData(Qt::UserRole, p.topic);
    }
    // Clicks and activations on the contents list and the result list all go to showTopic.
    auto open = [this](QListWidgetItem* item) {
        if (item) showTopic(item->data(Qt::UserRole).toString());
    };
    connect(contents_, &QListWidget::itemActivated, this, open);
    connect(contents_, &QListWidget::itemClicked, this, open);
    connect(results_, &QListWidget::itemActivated, this, open);
    connect(results_, &QListWidget::itemClicked, this, open);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(find, &QPushButton::clicked, this, &HelpWindow::runSearch);
    // The base name of the loaded file is taken as the topic, so following a link to "step0.html"
    // sets current_ to "step0". An empty name leaves current_ as it was.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString topic = QFileInfo(url.path()).completeBaseName();
        if (!topic.isEmpty()) current_ = topic;
    });
}

void HelpWindow::loadPages() {
    // The contents page lists the topics in reading order; pages it does
    // not link to follow by name, so that none is out of reach.
    QStringList order;
    const QString contents = readText(QDir(folder_).filePath("contents.html"));
    // Only plain names made of letters, digits and underscores are taken. href="step0.html" gives
    // "step0"; a link with a folder part or an anchor does not match.
    static const QRegularExpression link(QStringLiteral("href=\"([A-Za-z0-9_]+)\\.html\""));
    // contents always comes first, so when its page exists it is row 0 of the list.
    order << QStringLiteral("contents");
    for (auto it = link.globalMatch(contents); it.hasNext();) {
        const QString topic = it.next().captured(1);
        if (!order.contains(topic)) order << topic;
    }
    QStringList files =
        QDir(folder_).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        const QString topic = QFileInfo(f).completeBaseName();
        if (!order.contains(topic)) order << topic;
    }
    // When a page has no title on one line, its topic name is used as the title.
    static const QRegularExpression titleTag(QStringLiteral("<title>(.*)</title>"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& topic : order) {
        const QString html = readText(QDir(folder_).filePath(topic + ".html"));
        // Topics with a missing or empty file are dropped here, so topics_ and pages_ stay in
        // step.
        if (html.isEmpty()) continue;
        Page p;
        p.topic = topic;
        const auto m = titleTag.match(html);
        p.title = m.hasMatch() ? m.captured(1).trimmed() : topic;
        // Converting to plain text first means the search never matches tag or attribute names.
        // The text is lower-cased to match the lower-cased words that search() uses.
        QTextDocument doc;
        doc.setHtml(html);
        p.text = doc.toPlainText().toLower();
        pages_.push_back(p);
        topics_ << topic;
    }
}

// Linear scan over the pages; gives an empty string for an unknown topic.
QString HelpWindow::title(const QString& topic) const {
    for (const Page& p : pages_)
        if (p.topic == topic) return p.title;
    return {};
}

void HelpWindow::bringUp() {
    // A modal dialog blocks every other window; help asked for from it comes
    // up modal itself, over that dialog, and non-modal again otherwise.
    QWidget* modal = QApplication::activeModalWidget();
    // If, say, a settings dialog is modal when help is asked for, help becomes application-modal.
    // When help itself is the active modal widget, it goes back to non-modal.
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // A change of modality takes effect on a visible window only after it is hidden and shown
    // again.
    if (windowModality() != wanted) {
        hide();
        setWindowModality(wanted);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::showTopic(const QString& topic) {
    // If the contents page exists, it is shown through a recursive call, which ends because
    // contents is known. If contents is missing, or contents itself is the topic asked for, a
    // message naming the folder is shown. The note about the missing topic is added in both cases.
    if (!topics_.contains(topic)) {
        if (topics_.contains(QStringLiteral("contents")) && topic != QLatin1String("contents"))
            showTopic(QStringLiteral("contents"));
        else
            browser_->setHtml(QStringLiteral("<p>The help pages are missing: no %1.html in %2.</p>")
                                  .arg(topic.toHtmlEscaped(), folder_.toHtmlEscaped()));
        browser_->append(QStringLiteral("<p><i>There is no help page \"%1\".</i></p>")
                             .arg(topic.toHtmlEscaped()));
        bringUp();
        return;
    }
    current_ = topic;
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(topic + ".html")));
    // The index in topics_ is also the row in the contents list.
    const int row = topics_.indexOf(topic);
    contents_->setCurrentRow(row);
    // Switches to the Contents tab so the selected row can be seen.
    tabs_->setCurrentIndex(0);
    bringUp();
}

QStringList HelpWindow::search(const QString& text) const {
    // Words are split on runs of whitespace and matched as substrings. For example, "Print  Queue"
    // gives "print" and "queue", and a page must hold both, in any order; "queue" also matches
    // "queues".
    const QStringList words = text.toLower().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QStringList found;
    // Blank text finds nothing.
    if (words.isEmpty()) return found;
    for (const Page& p : pages_) {
        bool all = true;
        for (const QString& w : words)
            if (!p.text.contains(w)) {
                all = false;
                break;
            }
        if (all) found << p.topic;
    }
    return found;
}

void HelpWindow::runSearch() {
    results_->clear();
    const QStringList found = search(searchEdit_->text());
    for (const QString& topic : found) {
        auto* item = new QListWidgetItem(title(topic), results_);
        item->setData(Qt::UserRole, topic);
    }
    // The placeholder appears only for text that is not blank. It has no flags, so it cannot be
    // selected, and it carries no topic.
    if (found.isEmpty() && !searchEdit_->text().trimmed().isEmpty())
        (new QListWidgetItem(QStringLiteral("(no page holds these words)"), results_))
            ->setFlags(Qt::NoItemFlags);
}

// Selects the Search tab before the window is raised. Focus is set last, once the window is shown.
// With empty text the result list is left empty.
void HelpWindow::showSearch(const QString& text) {
    tabs_->setCurrentIndex(1);
    searchEdit_->setText(text);
    runSearch();
    bringUp();
    searchEdit_->setFocus();
}

}  // namespace kq::ui
