#include "ModalHelper.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <vector>

struct PendingModalWatch {
    enum State { Waiting, Acting, Fired, Ended };
    std::function<void(QWidget*)> action;
    QByteArray test;  // the test function and data row that armed it
    const char* file;
    int line;
    State state = Waiting;
};

namespace {

QByteArray CurrentTest()
{
    const char* function = QTest::currentTestFunction();
    const char* row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(row ? row : "");
}

void CloseModal(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
}

// The armed watches. One poll hands each new modal dialog to the oldest waiting watch; the action
// runs from a posted call, outside the poll, so that a dialog the action opens in turn is seen.
class Watches : public QObject {
public:
    static Watches& Instance()
    {
        static QPointer<Watches> instance;
        if (!instance) instance = new Watches(QCoreApplication::instance());
        return *instance;
    }

    void Add(const std::shared_ptr<PendingModalWatch>& watch)
    {
        armed.push_back(watch);
        poll.start();
    }

    void Remove(const std::shared_ptr<PendingModalWatch>& watch)
    {
        armed.erase(std::remove(armed.begin(), armed.end(), watch), armed.end());
        if (armed.empty()) poll.stop();
    }

    int Pending() const { return int(armed.size()) + recorders; }

    int recorders = 0;  // OpensModal calls running

private:
    explicit Watches(QObject* parent) : QObject(parent)
    {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, &Watches::Poll);
    }

    void Poll()
    {
        EndForeignWatches();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            handled = nullptr;
            return;
        }
        if (modal == handled) return;  // still closing after its action
        const auto next = std::find_if(armed.begin(), armed.end(),
                                       [](const auto& w) { return w->state == PendingModalWatch::Waiting; });
        if (next == armed.end()) return;
        handled = modal;
        (*next)->state = PendingModalWatch::Acting;
        QMetaObject::invokeMethod(this, [this, watch = *next, dialog = QPointer<QWidget>(modal)] { Act(watch, dialog); },
                                  Qt::QueuedConnection);
    }

    void Act(const std::shared_ptr<PendingModalWatch>& watch, const QPointer<QWidget>& dialog)
    {
        if (watch->state != PendingModalWatch::Acting) return;  // its test step ended meanwhile
        if (!dialog) {
            watch->state = PendingModalWatch::Waiting;
            return;
        }
        watch->action(dialog);
        if (!dialog || !dialog->isVisible()) handled = nullptr;  // it may be shown again at once
        // Counted as pending until the action has returned, so that the stray-dialog guard leaves
        // the dialog to it.
        watch->state = PendingModalWatch::Fired;
        Remove(watch);
    }

    // A watch never acts outside the test function and data row that armed it.
    void EndForeignWatches()
    {
        const QByteArray test = CurrentTest();
        for (const auto& watch : std::vector(armed))
            if (watch->test != test) {
                watch->state = PendingModalWatch::Ended;
                Remove(watch);
            }
    }

    std::vector<std::shared_ptr<PendingModalWatch>> armed;
    QPointer<QWidget> handled;  // the dialog last given to an action, while it stays open
    QTimer poll;
};

// Records and closes each modal window that shows while it exists.
class ModalRecorder : public QObject {
public:
    ModalRecorder()
    {
        ++Watches::Instance().recorders;
        closer.setSingleShot(true);
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, &ModalRecorder::CloseOpened);
        qApp->installEventFilter(this);
    }
    ~ModalRecorder() override { --Watches::Instance().recorders; }

    void CloseOpened()
    {
        for (const QPointer<QWidget>& window : windows)
            if (window && window->isVisible()) CloseModal(window);
    }

    QStringList opened;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow() || !window->isModal() || windows.contains(window)) return false;
        windows << window;
        opened << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()),
                                                  window->windowTitle());
        closer.start();  // inside the dialog's own event loop, once it runs
        return false;
    }

private:
    QList<QPointer<QWidget>> windows;
    QTimer closer;
};

}  // namespace

ModalWatch::ModalWatch(std::shared_ptr<PendingModalWatch> watch) : watch(std::move(watch)) {}

ModalWatch::ModalWatch(ModalWatch&& other) noexcept : watch(std::move(other.watch)) {}

ModalWatch::~ModalWatch()
{
    if (!watch || watch->state == PendingModalWatch::Fired) return;
    const bool ownTest = watch->state != PendingModalWatch::Ended && watch->test == CurrentTest();
    watch->state = PendingModalWatch::Ended;
    Watches::Instance().Remove(watch);
    if (ownTest && QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail("no modal dialog came for the watch set here", watch->file, watch->line);
}

bool ModalWatch::Fired() const { return watch && watch->state == PendingModalWatch::Fired; }

ModalWatch OnNextModal(std::function<void(QWidget*)> action, const char* file, int line)
{
    auto watch = std::make_shared<PendingModalWatch>();
    watch->action = std::move(action);
    watch->test = CurrentTest();
    watch->file = file;
    watch->line = line;
    Watches::Instance().Add(watch);
    return ModalWatch(watch);
}

QStringList OpensModal(const std::function<void()>& command)
{
    ModalRecorder recorder;
    command();
    recorder.CloseOpened();
    return recorder.opened;
}

int PendingModalActions() { return Watches::Instance().Pending(); }

std::unique_ptr<QTimer> ExitLoopAfter(int ms)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [] { QCoreApplication::exit(42); });
    timer->start(ms);
    return timer;
}
