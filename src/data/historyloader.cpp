/*
 * Moves the reading of the history off the start path. defer marks a stored history as waiting,
 * start reads it on a low-priority thread, and finish, queued back to the loader's thread, applies
 * the result once the thread has ended. ensureLoaded turns any state into a loaded history at
 * once, either by reading on the spot or by waiting for the thread. Each path ends with onLoaded
 * and skips applying when historyLoaded is already set.
 */
#include "data/historyloader.h"

#include "data/datastore.h"

#include <QThread>

namespace pavrel {

HistoryLoader::HistoryLoader(AppData& data, const DataStore& store, std::function<void()> onLoaded, QObject* parent)
    : QObject(parent), m_data(data), m_store(store), m_onLoaded(std::move(onLoaded))
{
}

HistoryLoader::~HistoryLoader()
{
    // The wait must come first: the thread's lambda writes into this object's m_result, and a
    // QThread may not be deleted while it runs.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool HistoryLoader::defer()
{
    if (m_data.history.historyLoaded() || m_state != State::Idle)
        return pending();
    if (!m_store.hasHistory()) {
        LoadHistory(m_data, m_store);
        return false;
    }
    m_state = State::Deferred;
    return true;
}

void HistoryLoader::start()
{
    if (m_state != State::Deferred)
        return;
    if (m_data.history.historyLoaded()) { // read meanwhile by a save that needed it
        m_state = State::Idle;
        if (m_onLoaded)
            m_onLoaded();
        return;
    }
    m_thread = QThread::create([this] { m_result = m_store.readHistory(); });
    // Queued to this object's thread: the result is applied between events, never mid-operation.
    connect(m_thread, &QThread::finished, this, &HistoryLoader::finish, Qt::QueuedConnection);
    m_state = State::Reading;
    m_thread->start(QThread::LowPriority);
}

void HistoryLoader::ensureLoaded()
{
    switch (m_state) {
    case State::Idle:
        return;
    case State::Deferred:
        m_state = State::Idle;
        if (!m_data.history.historyLoaded())
            LoadHistory(m_data, m_store);
        break;
    case State::Reading:
        // finish waits for the thread and runs onLoaded itself, hence the return instead of the
        // break.
        finish();
        return;
    }
    if (m_onLoaded)
        m_onLoaded();
}

void HistoryLoader::finish()
{
    if (m_state != State::Reading)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_state = State::Idle;
    // A history read in the meantime by other means is not read twice.
    if (!m_data.history.historyLoaded())
        applyHistory(m_data, std::move(m_result));
    m_result = HistoryRead{};
    if (m_onLoaded)
        m_onLoaded();
}

} // namespace pavrel
