// The types of book_document.mjs, for the web test that holds its empty book to the page's.
export declare const EMPTY_BOOK: Readonly<Record<string, unknown>>;
export declare function bookDocument(fields?: Record<string, unknown>): Record<string, unknown>;
