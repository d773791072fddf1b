#include "platform/atspi_visible.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace wufu::atspi {

// An object on the bus: the connection's unique name and the object's path, the "(so)" of every
// AT-SPI event.
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

}  // namespace wufu::atspi

Q_DECLARE_METATYPE(wufu::atspi::ObjectReference)

namespace wufu {

namespace {

// The bridge's connection to the accessibility bus, by the name the bridge gives it, and the
// paths under which it offers the application and each object.
const QString bridge_connection = QStringLiteral("a11y");
const QString object_path_prefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString application_path = QStringLiteral("/org/a11y/atspi/accessible/root");

}  // namespace

void send_visible_state(QAccessibleInterface* object, bool visible) {
  if (object == nullptr || !object->isValid()) return;
  const QDBusConnection bus(bridge_connection);
  if (!bus.isConnected()) return;
  static const bool registered = [] {
    qDBusRegisterMetaType<atspi::ObjectReference>();
    return true;
  }();
  (void)registered;
  const QString path = object_path_prefix + QString::number(QAccessible::uniqueId(object));
  QDBusMessage signal = QDBusMessage::createSignal(
      path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
  const atspi::ObjectReference self{bus.baseService(), QDBusObjectPath(path)};
  const atspi::ObjectReference application{bus.baseService(), QDBusObjectPath(application_path)};
  signal << QStringLiteral("visible") << (visible ? 1 : 0) << 0
         << QVariant::fromValue(QDBusVariant(QVariant::fromValue(self)))
         << QVariant::fromValue(application);
  bus.send(signal);
}

}  // namespace wufu
