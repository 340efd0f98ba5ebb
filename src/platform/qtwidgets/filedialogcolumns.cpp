/*
 * Puts a proxy between the file dialog and its file model that rewrites the display texts of
 * sizes, folder types and dates, and passes other data through unchanged. The list's columns are
 * then fitted to those texts.
 */
#include "platform/qtwidgets/filedialogcolumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace virlo {
namespace {

// The columns of Qt's file model.
enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

class DefaultLocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // Null when the source is some other model or none; the base class then answers.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to the proxy, and the file model only understands its own, so it is
        // mapped first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale locale;
        if (index.column() == Size && info.isFile())
            return locale.formattedDataSize(info.size());
        if (index.column() == Type && info.isDir())
            return QStringLiteral("Mappe");
        if (index.column() == Modified)
            return locale.toString(info.lastModified(), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void showFileColumnsInDefaultLocale(QFileDialog& dialog) {
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new DefaultLocaleColumns(&dialog));
    if (auto* list = dialog.findChild<QTreeView*>("treeView")) {
        QHeaderView* header = list->header();
        // A stretched last section would override the date column's fit to its contents; the name
        // column takes the spare width instead.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(Name, QHeaderView::Stretch);
        for (int column : {Size, Type, Modified})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace virlo
