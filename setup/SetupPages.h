#pragma once
// The Setup sheet's pages by tab index (0 Hardware and Labels, 1 Attachments,
// 2 System Preferences, 3 Linking); null for an index without a page.
class CPropertyPage;

CPropertyPage* CreateSetupPage(int index);
