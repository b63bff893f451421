#pragma once
// Reading the history after the window is up: the first frame does not wait for thousands of
// stored requisitions. The store is read on a thread of its own; the result is taken into the
// data only on the thread that owns the loader, between events.

#include "data/reqfiles.h"

#include <QObject>
#include <functional>

class QThread;

namespace pavrel {

class DataStore;

class HistoryLoader : public QObject
{
public:
    // onLoaded runs on the owner's thread once MtyList holds the stored requisitions. The store
    // outlives the loader.
    HistoryLoader(AppData& data, const DataStore& store, std::function<void()> onLoaded, QObject* parent = nullptr);
    // Waits for a read that is still running; its result is dropped.
    ~HistoryLoader() override;

    // At start, in place of LoadHistory: when a history is stored, its reading waits for start()
    // and true is returned; with none the (empty) history is taken at once.
    bool defer();
    // Begins the deferred read in the background; does nothing when none is waiting.
    void start();
    // Whatever needs the history (a save, a report) calls this first: it reads at once a
    // history not begun, or waits for the running read, and takes the result in.
    void ensureLoaded();
    // A deferred or running read whose result is not in the data yet.
    bool pending() const { return m_state == State::Deferred || m_state == State::Reading; }

private:
    enum class State { Idle, Deferred, Reading };
    void finish();

    AppData& m_data;
    const DataStore& m_store;
    std::function<void()> m_onLoaded;
    State m_state = State::Idle;
    QThread* m_thread = nullptr;
    HistoryRead m_result; // written by the reading thread, read after it has finished
};

} // namespace pavrel
