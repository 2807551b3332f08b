#pragma once

#include "tools/maintenance/Splash.h"

#include <QWidget>

class QLabel;

// The borderless splash window: a white logo area and a dark band with the
// step text.
class TSplash : public QWidget, public maintenance::SplashView
{
    Q_OBJECT
public:
    explicit TSplash(const QString &caption = QStringLiteral("Quillotra"), QWidget *parent = nullptr);

    maintenance::SplashPresenter &presenter() { return m_presenter; }
    void setStepText(const QString &text) override;
    void repaintNow() override;

private:
    maintenance::SplashPresenter m_presenter;
    QLabel *m_logo = nullptr;
    QLabel *m_step = nullptr;
};
