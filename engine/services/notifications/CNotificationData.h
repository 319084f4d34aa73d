/*
 * Callers read a notification through an abstract interface, while the two concrete classes own
 * the strings and hand them out by const reference. There are no setters, so an object changes
 * after construction only by being assigned as a whole. The detailed class derives from the plain
 * one and can be passed wherever the interface is expected.
 */
#pragma once
// What a notification shows: its id, title, text and icon names; the detailed form adds the
// moment it fires, in whole seconds since 1970-01-01 00:00:00 UTC.

#include <cstdint>
#include <string>

namespace ZuvoEngine {

class INotificationData {
 public:
  // Virtual so that an object deleted through an interface pointer also frees the strings of the
  // derived class.
  virtual ~INotificationData() = default;
  virtual std::int32_t Id() const = 0;
  virtual const std::string& Title() const = 0;
  virtual const std::string& Body() const = 0;
  virtual const std::string& SmallIconName() const = 0;
  virtual const std::string& LargeIconName() const = 0;
  // "Id: 2, Title: ..., Body: ..., SmallIconName: ..., LargeIconName: ..."
  virtual std::string ToString() const = 0;
};

class CNotificationDataLocal : public INotificationData {
 public:
  CNotificationDataLocal(std::int32_t id, std::string title, std::string body, std::string smallIconName,
                         std::string largeIconName);

  std::int32_t Id() const override { return id; }
  // The reference points into this object: copy the string if it must outlast the object or an
  // assignment to it.
  const std::string& Title() const override { return title; }
  const std::string& Body() const override { return body; }
  const std::string& SmallIconName() const override { return smallIconName; }
  const std::string& LargeIconName() const override { return largeIconName; }
  std::string ToString() const override;

 private:
  std::int32_t id;
  std::string title;
  std::string body;
  std::string smallIconName;
  std::string largeIconName;
};

class CDetailedNotificationDataLocal : public CNotificationDataLocal {
 public:
  CDetailedNotificationDataLocal(std::int32_t id, std::string title, std::string body, std::string smallIconName,
                                 std::string largeIconName, std::int64_t triggerEpochTime);

  std::int64_t TriggerEpochTime() const { return triggerEpochTime; }
  std::string ToString() const override;

 private:
  std::int64_t triggerEpochTime;
};

}  // namespace ZuvoEngine
