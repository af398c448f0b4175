#pragma once
// Queue the configuration blocks of the working image for the next
// transaction. Each entry carries no payload of its own: the bytes are taken
// from the image when the message is built, so a block edited after queuing
// goes out as edited. The hardware block (code 17) is only read, never sent.

void QueuePortTypes();           // 10
void QueueTalkLabels();          // 11, indexes 1-4
void QueueListenLabels();        // 12, indexes 1-2
void QueueGlobalOptions();       // 14
void QueueGroupMembers();        // 15, indexes 1-2
// 16; first lets the application bring the frame model in line with the frame.
void QueueSystemOptions();
void QueuePortRelations(int port);  // 20
void QueuePortKeys(int port);       // 21
void QueuePortSettings(int port);   // 22
void QueueAttachmentLists();     // 34, indexes 1-4
void QueueAttachmentOptions();   // 35
void QueuePriorities();          // 36
void QueueRoutes();              // 38
void QueueBlock40();             // 40, the auto-dial sequences
void QueueFileNameBlock();       // 41
void QueueAliasTalkLabels();     // 42, indexes 1-4
void QueueAliasListenLabels();   // 43, indexes 1-2
void QueueLinkAvailability();    // 44
void QueueLinkingSetup();        // 45

// Queues RequestBlock (6) for a code and index: the frame answers with the block.
void QueueBlockRequest(int code, int index = 0);
