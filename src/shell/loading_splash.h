#pragma once

#include <QFrame>
#include <QLabel>
#include <memory>

// The splash a work window's loading shows over the main window: "正在载入数据，请稍候......".
// It lies over the main window's middle, as a child of it.
class frmLoading : public QFrame {
  public:
    explicit frmLoading(QWidget* mainWindow);
    ~frmLoading() override;
    // Shows the splash without waiting and lets it paint once. While it is shown, a prompt that
    // the load asks (a failure of db.db, say) first hides it: the box stands alone, not in front
    // of a splash that nothing fills any more.
    void ShowAndPaint();

    QLabel* Label1;

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    class HiddenForPrompts;
    std::unique_ptr<HiddenForPrompts> hiddenForPrompts_;
};
