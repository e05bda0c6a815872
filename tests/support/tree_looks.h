#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QStringList>
#include <QTreeWidget>

#include "platform/tree_view.h"
#include "support/scripted_prompts.h"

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

// The user clicks node `index` of `tree`, and each box the click shows takes the focus from the
// tree until it is answered. How the nodes looked while the last box was up; empty without one.
inline QStringList ClickNodeTellingInBoxes(platform::TreeView& tree, int index,
                                           ScriptedPrompts& prompts) {
    const auto focus = [&tree](QEvent::Type inOrOut) {
        QFocusEvent event(inOrOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&tree, &event);
    };
    QStringList whileTold;
    prompts.meanwhile = [&](const ScriptedPrompts::Prompt&) {
        focus(QEvent::FocusOut);
        whileTold = NodeLooks(tree);
    };
    tree.ClickNode(index);
    prompts.meanwhile = {};
    if (!whileTold.isEmpty()) focus(QEvent::FocusIn);
    return whileTold;
}

}  // namespace testing_support
