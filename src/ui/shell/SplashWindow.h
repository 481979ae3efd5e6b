#pragma once
// The splash window shown during start-up (picture, "Version 7.7", a status
// line and a progress bar of four steps; Escape closes it), and the same
// window as the About box with "&OK" and a homepage button. The splash
// closes for good as soon as any dialog or question box comes up, so that
// nothing the user must answer hides behind it.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kq::ui {

class SplashWindow : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Splash, About };
    static constexpr const char* kHomepage = "https://example.org/kq";

    explicit SplashWindow(Mode mode, QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    void setSteps(int steps);
    void step();
    int position() const;

    QLabel* statusLabel() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* homepageButton() const { return homepage_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* homepage_;
};

}  // namespace kq::ui
