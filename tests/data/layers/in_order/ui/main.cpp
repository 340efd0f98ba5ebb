#include <QApplication>

#include "startup/startup.h"
#include "ui/mainwindow.h"
#include "main.moc"
