export interface WhatsNewSection {
  title: string
  items: string[]
}

export interface WhatsNewEntry {
  version: string
  date: string
  headline: string
  sections: WhatsNewSection[]
}

// The release notes built into the program, newest first.
export const WHATS_NEW_ENTRIES: WhatsNewEntry[] = [
  {
    version: '0.3.2',
    date: '2026-07-18',
    headline: 'Update fix',
    sections: [
      {
        title: 'Fixed',
        items: ['Automatic updates now install correctly \u2014 \u201cInstall & Relaunch\u201d downloads the new version and restarts into it.'],
      },
    ],
  },
  {
    version: '0.3.1',
    date: '2026-07-18',
    headline: 'Update reliability',
    sections: [
      {
        title: 'Improved',
        items: [
          'More reliable automatic updates \u2014 update packages are now correctly versioned and their delivery is verified before publishing.',
        ],
      },
    ],
  },
  {
    version: '0.3.0',
    date: '2026-07-18',
    headline: 'Automatic updates',
    sections: [
      {
        title: "What's New",
        items: ['Automatic updates \u2014 install new versions with one click.', "A What's New screen after every update."],
      },
      { title: 'Improved', items: ['Native Apple Silicon build \u2014 leaner and faster.'] },
    ],
  },
]
