#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QStringList>
#include <QTreeWidget>

namespace testing_support {

// How the top nodes of a side bar's tree look: "text: colour on colour", the colours named
// white, black or highlight (the tree's own), and "*" before the selected node, whose colours
// follow the tree's focus.
inline QStringList NodeLooks(const QTreeWidget& tree) {
    const auto name = [&tree](const QBrush& brush) {
        if (brush.style() == Qt::NoBrush) return QStringLiteral("none");
        if (brush.color() == tree.palette().color(QPalette::Highlight))
            return QStringLiteral("highlight");
        if (brush.color() == QColor(Qt::white)) return QStringLiteral("white");
        if (brush.color() == QColor(Qt::black)) return QStringLiteral("black");
        return brush.color().name();
    };
    QStringList looks;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree.topLevelItem(i);
        looks << (node == tree.currentItem() ? QStringLiteral("*") : QString()) + node->text(0) +
                     QStringLiteral(": ") + name(node->foreground(0)) + QStringLiteral(" on ") +
                     name(node->background(0));
    }
    return looks;
}

// The tree loses the focus to a box, or gets it back, as the window system tells it.
inline void SendFocus(QWidget* tree, QEvent::Type inOrOut) {
    QFocusEvent event(inOrOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(tree, &event);
}

}  // namespace testing_support
