#include "ModalHelper.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace {
int pending = 0;
}

int PendingModalActions() { return pending; }

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    ++pending;
    auto timer = new QTimer();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action = std::move(action), timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            --pending;
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            --pending;
        }
    });
    timer->start();
}
