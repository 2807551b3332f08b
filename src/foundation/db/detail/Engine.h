#pragma once

// Internal to q_db: the engine's interfaces and the shared state behind the
// public handles. Never included by public headers.

#include "foundation/db/Error.h"

#include <firebird/Interface.h>

#include <QString>

#include <memory>
#include <type_traits>
#include <vector>

namespace db::detail {

Firebird::IMaster *master();
Firebird::IProvider *provider();
Firebird::IUtil *util();

// A status for one or more engine calls; check() turns an error into db::Error.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    void reset() { m_wrapper.clearException(); } // before reusing it for another call
    bool failed() const;
    void check() const;
    Error error() const;

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

Error errorFrom(Firebird::IStatus *status);

// Calls fn(status) and throws db::Error when the engine reports an error.
template<typename F>
auto call(F &&fn)
{
    Status st;
    if constexpr (std::is_void_v<decltype(fn(st.get()))>) {
        fn(st.get());
        st.check();
    } else {
        auto result = fn(st.get());
        st.check();
        return result;
    }
}

// Holds one reference to an engine interface.
template<typename T>
class Ref
{
public:
    explicit Ref(T *p = nullptr) : m_p(p) {}
    ~Ref() { if (m_p) m_p->release(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    T *take() { T *p = m_p; m_p = nullptr; return p; }

private:
    T *m_p;
};

// Releases an interface obtained from the engine.
template<typename T>
void release(T *&p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

struct Connection
{
    Firebird::IAttachment *attachment = nullptr;
    QString path;
    ~Connection();
};

// Cursors register here while open so that ending the transaction closes
// them first.
class CursorOwner
{
public:
    virtual ~CursorOwner() = default;
    virtual void closeCursorQuietly() = 0;
};

struct TxState
{
    std::shared_ptr<Connection> connection;
    Firebird::ITransaction *transaction = nullptr;
    std::vector<CursorOwner *> cursors;

    bool active() const { return transaction != nullptr; }
    void closeCursors();
    Firebird::ITransaction *require() const; // throws when not active
};

} // namespace db::detail
