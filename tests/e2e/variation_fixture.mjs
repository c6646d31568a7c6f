// A template with one input, "Post", and a saved variation of it, "Dogs", as the tests' libraries hold them.

export const POST = '---\nname: "Post"\ninputs:\n  topic:\n    type: "string"\n---\n\nAbout {{ topic }}'

export const DOGS = `---
name: "Dogs"
createdAt: "2025-01-01T00:00:00.000Z"
updatedAt: "2025-01-01T00:00:00.000Z"
inputs:
  topic:
    type: "string"
sample:
  topic: "dogs"
---

About {{ topic }}`
