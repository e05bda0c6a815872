/*
 * Keeps the tree's items in a flat vector, so that a node's index is its position there plus one;
 * each item also carries that index and its key under two data roles. User clicks (through
 * itemClicked) and code clicks (through ClickNode) both pass through Clicked, which first selects
 * the marked node again and then raises NodeClick. MarkCurrentNode records the marked node that
 * Clicked restores, and ClearNodes must forget it along with the vector.
 */
#include "platform/tree_view.h"

#include <QHeaderView>

namespace platform {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Clicked(item->data(0, kIndexRole).toInt()); });
}

int TreeView::AddNode(const QString& parentKey, const QString& key, const QString& text) {
    QTreeWidgetItem* parent = nullptr;
    // An empty or unknown parentKey gives index 0, so the node goes to the top level; when keys
    // repeat, the first node added is the parent.
    if (const int parentIndex = IndexOfKey(parentKey)) parent = nodes_[parentIndex - 1];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    nodes_.push_back(node);
    // Set after the push, so the first node gets 1 and the fifth gets 5.
    node->setData(0, kIndexRole, NodeCount());
    if (parent) parent->setExpanded(true);
    return NodeCount();
}

void TreeView::ClearNodes() {
    clear();
    nodes_.clear();
    // clear() deletes the items, so the pointers in nodes_ and marked_ would dangle if they were
    // kept.
    marked_ = nullptr;
}

QString TreeView::NodeKey(int index) const {
    return index >= 1 && index <= NodeCount() ? nodes_[index - 1]->data(0, kKeyRole).toString()
                                              : QString();
}

QString TreeView::NodeText(int index) const {
    return index >= 1 && index <= NodeCount() ? nodes_[index - 1]->text(0) : QString();
}

int TreeView::IndexOfKey(const QString& key) const {
    // An empty key never matches, even a node added with an empty key.
    if (key.isEmpty()) return 0;
    for (int i = 1; i <= NodeCount(); ++i)
        if (NodeKey(i) == key) return i;
    return 0;
}

int TreeView::SelectedIndex() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kIndexRole).toInt() : 0;
}

void TreeView::ClickNode(int index) {
    if (index < 1 || index > NodeCount()) return;
    setCurrentItem(nodes_[index - 1]);
    Clicked(index);
}

void TreeView::Clicked(int index) {
    // The selected node's colours follow the focus: were it a node drawn plain, a box that takes
    // the focus from the tree would whiten its text on white.
    if (marked_) setCurrentItem(marked_);
    emit NodeClick(index);
}

void TreeView::MarkCurrentNode(int index, const QIcon& icon, const QIcon& currentIcon) {
    // Only top-level nodes are restyled here, and only they can become the marked node.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = topLevelItem(i);
        const bool current = node->data(0, kIndexRole).toInt() == index;
        node->setIcon(0, current ? currentIcon : icon);
        node->setForeground(0, Qt::black);
        node->setBackground(0, current ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        if (current) marked_ = node;
    }
    if (marked_) setCurrentItem(marked_);
}

void TreeView::SetSelectedNodeForeground(const QColor& colour) {
    if (QTreeWidgetItem* node = currentItem()) node->setForeground(0, colour);
}

}  // namespace platform
