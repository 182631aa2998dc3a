#include "ui/notification.h"

cNotification::cNotification() = default;

cNotification::~cNotification() = default;
