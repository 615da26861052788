#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Ordered key/value pairs; keys are variants so that a Boolean can be a key.
using UserInfo = QList<std::pair<QVariant, QVariant>>;

// The user info key under which a notification names the object it is about.
inline constexpr char kNotificationObjectKey[] = "object";

struct Notification {
    QString name;
    UserInfo userInfo;

    // The value stored under a key of the same type and value, or an invalid variant.
    [[nodiscard]] QVariant value(const QVariant& key) const;
};

// Named, synchronous notifications without a sender object. Observers run on the posting thread, in
// the order they registered. Posting from inside an observer, and adding or removing observers while a
// post is delivered, are allowed: an observer removed during a post is not called afterwards, one added
// during a post hears only later posts.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The observer is removed automatically when `owner` is destroyed. `owner` may be null for
    // observers that are removed by id.
    ObserverId addObserver(QObject* owner, const QString& name, Handler handler);
    void removeObserver(ObserverId id);
    void removeObserver(const QObject* owner);  // every name
    void removeObserver(const QObject* owner, const QString& name);

    void post(const QString& name, const UserInfo& userInfo = {});

    [[nodiscard]] int observerCount(const QString& name) const;

private:
    struct Entry;
    void removeWhere(const std::function<bool(const Entry&)>& match);

    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::unordered_map<const QObject*, QMetaObject::Connection> ownerWatch_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
