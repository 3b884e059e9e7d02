// An answerer for the modal dialogs a window runs in the tests (the phase banner,
// reports, schedules), which records the name of each dialog it answered.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The tests' application object (WindowTestSupport.cpp).
QApplication& WindowTestApplication();

// Answers every modal dialog that opens while it lives: by default with OK (accept);
// a dialog whose name has scripted answers gets the next of those instead.
class ModalAnswerer : public QObject {
public:
    using Answer = std::function<void(QDialog&)>;

    ModalAnswerer()
    {
        ++Live();
        WindowTestApplication();
        _timer.setInterval(5);
        QObject::connect(&_timer, &QTimer::timeout, [this] { Tick(); });
        _timer.start();
        QApplication::instance()->installEventFilter(this);
    }
    ~ModalAnswerer() override
    {
        QApplication::instance()->removeEventFilter(this);
        --Live();
    }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // Some answerer is alive: a second one would answer the same dialogs.
    static bool AnyLive() { return Live() > 0; }

    // A dialog that hides has ended its showing: the next one is answered again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            std::erase(_answered, qobject_cast<QDialog*>(watched));
        }
        return false;
    }

    void Script(const std::string& name, Answer answer) { _answers[name].push_back(std::move(answer)); }
    // The names (object names) of the dialogs answered, in order.
    const std::vector<std::string>& Seen() const { return _seen; }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& seen : _seen) {
            n += seen == name ? 1 : 0;
        }
        return n;
    }
    void Clear() { _seen.clear(); }

private:
    static int& Live()
    {
        static int live = 0;
        return live;
    }

    void Tick()
    {
        std::erase_if(_answered, [](const QPointer<QDialog>& shown) { return !shown; });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || _busy ||
            std::find(_answered.begin(), _answered.end(), dialog) != _answered.end()) {
            return;
        }
        // One answer a showing: a dialog left open by its answer is not answered again.
        _answered.emplace_back(dialog);
        _busy = true;
        const std::string name = dialog->objectName().toStdString();
        _seen.push_back(name);
        std::deque<Answer>& queue = _answers[name];
        if (queue.empty()) {
            dialog->accept();
        } else {
            Answer answer = std::move(queue.front());
            queue.pop_front();
            answer(*dialog);
        }
        _busy = false;
    }

    QTimer _timer;
    bool _busy = false;
    std::vector<QPointer<QDialog>> _answered;
    std::map<std::string, std::deque<Answer>> _answers;
    std::vector<std::string> _seen;
};
